# Read by CTest after the discovered GoogleTest cases. On a clean checkout CTest knows no test's
# duration and starts the unit tests in the order of their binaries; these take seconds (a minute and
# more under the sanitizers: every packed file broken in turn, relaunches after kills, whole screens
# rendered, the sounds made), so started late they would run alone at the end. A name no longer in
# the suite is skipped without a word.
foreach(test IN ITEMS
        Validate.EveryBrokenPackedFileIsNamedAndKeepsTheGameFromStarting
        KitchenRelaunch.TenLaunchesWithoutATapKeepThePieceOnTheBoard
        KitchenRelaunch.AKillAtThePotsPaysTheDishOnce
        KitchenRelaunch.AWriteCutShortByAKillHappensOnce
        CliTest.ATallScreenshotHasNoBarsAndAWideOneBarsOnlyAtTheSides
        RendererTest.ASteppedFiguresKeptPosesAreTheFigureDrawnAgain
        SettingsScreenshotTest.ATapOnTheMusicSwitchTurnsTheStoredSwitchOff
        StoreRunTest.ADamagedFileIsKeptAsideAndTheRunStartsAfreshWithAWarning
        StoreRunTest.ARunOnAFullDiskSaysSoAndExitsWithItsOwnCode
        RendererTest.TheKeptPictureIsTheWholeFrameDrawnAgain
        SoundGen.WritesTheSameBytesAsTheBuild
        SoundGen.EffectsStartAndEndAtSilenceAndTheMusicLoopsWithoutASeam
        SoundGen.EveryClipIsAPlayableWavOfTheRightLengthAndLevel)
  set_tests_properties(${test} PROPERTIES COST 20)
endforeach()
set_tests_properties(Validate.EveryBrokenPackedFileIsNamedAndKeepsTheGameFromStarting PROPERTIES COST 100)
