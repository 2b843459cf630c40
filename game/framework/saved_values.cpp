/*
 * Describes three value types to the NRBF schema, MyVector3 as a class and the other two as
 * structs, tying each stored member name to its field.
 */
#include "game/framework/saved_values.hpp"

#include "engine/serial/nrbf_schema.hpp"
#include "game/config/datas.hpp"
#include "game/framework/my_vector3.hpp"
#include "game/framework/save_library.hpp"

void RegisterSavedValues() {
  using namespace eng::nrbf;
  // The static's initialiser runs on the first call only, so later calls pass over it and no type
  // is registered twice.
  static const bool done = [] {
    RegisterClass<MyVector3>("MyVector3", kGameLibrary)
        .Member("x", &MyVector3::x)
        .Member("y", &MyVector3::y)
        .Member("z", &MyVector3::z);
    RegisterStruct<POINT>("POINT", kGameLibrary).Member("x", &POINT::x).Member("y", &POINT::y);
    RegisterStruct<Datas>("Datas", kGameLibrary)
        .Member("atk", &Datas::atk)
        .Member("atkDMG", &Datas::atkDMG)
        .Member("mgc", &Datas::mgc)
        .Member("mgcDMG", &Datas::mgcDMG)
        .Member("spd", &Datas::spd)
        .Member("hp", &Datas::hp)
        .Member("mp", &Datas::mp)
        .Member("hpMax", &Datas::hpMax)
        .Member("mpMax", &Datas::mpMax)
        .Member("name", &Datas::name);
    return true;
  }();
  (void)done;
}
