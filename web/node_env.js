// The node runner reads the resource folders from the environment, as the native program does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of ['JIACHU_ASSETS', 'JIACHU_GENERATED_ASSETS', 'HOME', 'XDG_DATA_HOME']) {
    if (process.env[name]) ENV[name] = process.env[name];
  }
});
