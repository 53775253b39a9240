// The game's shared services, one lookup each, through the game manager (found or made).
#pragma once

class CfgManager;
class PlayerManager;

// The design tables: absent while the game manager holds none (before its Awake finds or adds one).
CfgManager* Cfg();
// The player state: absent while the game manager holds none.
PlayerManager* Player();
