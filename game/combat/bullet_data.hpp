#pragma once
#include "game/framework/my_vector3.hpp"

/// The equipped shuriken: damage rate, stock and recharge, from the bullet table and treasures.
/// Thin until the player run data is built: the fields the characters read.
class BulletData {
 public:
  int lv = 0;
  int id = 0;
  float size = 1;
  bool isCharge = false;
  float shotSpd = 0;
  MyVector3 bulletPos;
  float pct = 1;
  float useChargeTime = 1;
};
