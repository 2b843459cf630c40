/*
 * Binds the sample classes to their .NET names in the schema and builds the objects the serial
 * tests write and read. The Make functions only build objects and leave the schema alone, so a
 * caller registers the types before serialising a sample graph. In the SampleRoot graphs shared
 * pointers own from the root down and links back up are weak, so dropping the root frees the whole
 * graph.
 */
#include "tests/engine/serial/sample_types.hpp"

#include <limits>

#include "engine/serial/nrbf_schema.hpp"

namespace sample {

using eng::nrbf::RegisterClass;
using eng::nrbf::RegisterEnum;
using eng::nrbf::RegisterStruct;

void RegisterSampleTypes() {
  // Many tests call this; the schema takes each class once.
  static bool registered = false;
  if (registered) return;
  // The flag is set before the work, so a registration that throws is not tried again by a later
  // call.
  registered = true;
  RegisterEnum<KeyCode>("KeyCode", kLibrary);
  RegisterEnum<SampleRoot::Mode>("SampleRoot+Mode", kLibrary);
  RegisterStruct<Point>("SampleRoot+Point", kLibrary).Member("x", &Point::x).Member("y", &Point::y);
  RegisterStruct<Stats>("Stats", kLibrary)
      .Member("atk", &Stats::atk)
      .Member("hp", &Stats::hp)
      .Member("name", &Stats::name);
  // Enums and value types are registered before the classes that hold them. HitAction still names
  // Treasure ahead of its registration, but only through a pointer.
  RegisterClass<HitAction>("HitAction", kLibrary)
      .Member("treasure", &HitAction::treasure)
      .Member("id", &HitAction::id)
      .Member("cd", &HitAction::cd);
  RegisterClass<Treasure>("Treasure", kLibrary)
      .Member("id", &Treasure::id)
      .Member("lv", &Treasure::lv)
      .Member("attrs", &Treasure::attrs)
      .Member("actions", &Treasure::actions)
      .Member("cursed", &Treasure::cursed);
  RegisterClass<Link>("LevelManager+LinkData", kLibrary)
      .Member("name", &Link::name)
      .Member("pos", &Link::pos)
      .Member("front", &Link::front)
      .Member("back", &Link::back);
  RegisterClass<SampleRoot>("SampleRoot", kLibrary)
      .Member("i", &SampleRoot::i)
      .Member("f", &SampleRoot::f)
      .Member("d", &SampleRoot::d)
      .Member("l", &SampleRoot::l)
      .Member("b", &SampleRoot::b)
      .Member("flag", &SampleRoot::flag)
      .Member("text", &SampleRoot::text)
      .Member("maybe", &SampleRoot::maybe)
      .Member("mode", &SampleRoot::mode)
      .Member("pt", &SampleRoot::pt)
      .Member("stats", &SampleRoot::stats)
      .Member("ints", &SampleRoot::ints)
      .Member("floats", &SampleRoot::floats)
      .Member("bytes", &SampleRoot::bytes)
      .Member("strings", &SampleRoot::strings)
      .Member("keys", &SampleRoot::keys)
      .Member("treasureArray", &SampleRoot::treasureArray)
      .Member("intList", &SampleRoot::intList)
      .Member("treasureList", &SampleRoot::treasureList)
      .Member("treasureDic", &SampleRoot::treasureDic)
      .Member("names", &SampleRoot::names)
      .Member("attrDic", &SampleRoot::attrDic)
      .Member("textures", &SampleRoot::textures)
      .Member("bags", &SampleRoot::bags)
      .Member("wallet", &SampleRoot::wallet)
      .Member("walletAlias", &SampleRoot::walletAlias)
      .Member("emptyDic", &SampleRoot::emptyDic)
      .Member("grid", &SampleRoot::grid)
      .Member("start", &SampleRoot::start)
      .Member("self", &SampleRoot::self);
}

namespace {

// std::make_shared cannot deduce a type from a bare brace list, so the items become an
// initializer_list<T> here first.
template <class T>
std::shared_ptr<eng::List<T>> ListOf(std::initializer_list<T> items) {
  return std::make_shared<eng::List<T>>(items);
}

}  // namespace

// The steps make the order depend on how freed slots are reused. .NET's Dictionary refills the
// slot freed last first: 20, 21 and 22 take the slots of 10, 7 and 3, 23 goes at the end, 30 takes
// the slot of 0 and 40 that of 2. It then lists 30, 40, 22, 4, 5, 6, 21, 8, 9, 20, 11.
std::shared_ptr<eng::Dictionary<int, int>> MakeDictOrder() {
  auto d = std::make_shared<eng::Dictionary<int, int>>();
  for (int k = 0; k < 12; ++k) d->Add(k, k * 10);
  d->Remove(3);
  d->Remove(7);
  d->Remove(10);
  d->Add(20, 200);
  d->Set(21, 210);
  d->Add(22, 220);
  d->Add(23, 230);
  d->Remove(0);
  // Key 5 is present, so this replaces its value in place, while 21 and 30 are new keys when they
  // are set.
  d->Set(5, 55);
  d->Set(30, 300);
  d->Remove(23);
  d->Remove(1);
  d->Remove(2);
  d->Add(40, 400);
  return d;
}

std::shared_ptr<SampleRoot> MakeSample() {
  auto r = std::make_shared<SampleRoot>();
  r->i = std::numeric_limits<std::int32_t>::min();
  // -0.0f == 0.0f holds, so a lost sign shows only in the bits or the written bytes. NaN below is
  // likewise unequal even to itself.
  r->f = -0.0f;
  r->d = std::numeric_limits<double>::quiet_NaN();
  r->l = 1234567890123;
  r->b = 255;
  r->flag = true;
  r->text = "中文 text \"quoted\"\n";
  // A null string, which must stay distinct from the empty one in strings below.
  r->maybe = std::nullopt;
  r->mode = SampleRoot::Mode::C;
  r->pt = {3, -4};
  r->stats = {1.5f, std::numeric_limits<float>::quiet_NaN(), "勇者"};
  r->ints = {1, -2, std::numeric_limits<std::int32_t>::max()};
  r->floats = {0.1f, 123456.8125f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
               -std::numeric_limits<float>::infinity()};
  r->bytes = {0, 1, 2, 255};
  r->strings = {"a", "", "中", "a"};
  r->keys = {KeyCode::A, KeyCode::Space, KeyCode::Joy0};

  auto t1 = std::make_shared<Treasure>();
  t1->id = 101;
  t1->lv = 5;
  t1->attrs = ListOf<std::int32_t>({1, 2, 3});
  auto h1 = std::make_shared<HitAction>();
  // The action points back at the treasure that holds it. The link is weak, so the pair does not
  // keep itself alive.
  h1->treasure = t1;
  h1->id = 7;
  h1->cd = 2.5f;
  t1->actions = ListOf<std::shared_ptr<HitAction>>({h1});
  auto t2 = std::make_shared<Treasure>();
  t2->id = 102;
  // An empty list, while t2's actions stay null, so one object covers both cases.
  t2->attrs = std::make_shared<eng::List<std::int32_t>>();
  t2->cursed = true;

  // Two nulls in a row, which MS-NRBF can write as a single record with a count.
  r->treasureArray = {t1, nullptr, nullptr, t2};
  r->intList = ListOf<std::int32_t>({5, 6, 7});
  // t1 appears twice here and again in the array, the dictionary and the bags. All must come back
  // as one object, not as copies.
  r->treasureList = ListOf<std::shared_ptr<Treasure>>({t1, t2, t1});
  r->treasureDic = std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<Treasure>>>();
  // Key 3 goes in before key 1, so insertion order differs from sorted order.
  r->treasureDic->Add(3, t1);
  r->treasureDic->Add(1, t2);
  r->names = std::make_shared<eng::Dictionary<std::string, std::string>>();
  r->names->Add("slime", "Prefabs/Slime");
  r->names->Add("boss", "Prefabs/Boss");
  r->attrDic = std::make_shared<eng::Dictionary<std::int32_t, float>>();
  r->attrDic->Add(0, 0.5f);
  r->attrDic->Add(29, -1.0f);
  r->textures = std::make_shared<eng::Dictionary<std::string, std::vector<std::uint8_t>>>();
  std::vector<std::uint8_t> fog(64);
  for (int k = 0; k < 64; ++k) fog[k] = static_cast<std::uint8_t>(k * 3);
  r->textures->Add("Level_1", fog);
  r->bags = std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<eng::List<std::shared_ptr<Treasure>>>>>();
  r->bags->Add(0, ListOf<std::shared_ptr<Treasure>>({t1}));
  r->bags->Add(2, std::make_shared<eng::List<std::shared_ptr<Treasure>>>());
  r->wallet = std::make_shared<eng::Dictionary<std::int32_t, std::int32_t>>();
  r->wallet->Add(1, 100);
  r->wallet->Add(2, 5);
  r->walletAlias = r->wallet;
  r->emptyDic = std::make_shared<eng::Dictionary<std::int32_t, bool>>();
  r->grid = eng::Array2D<bool>(2, 3);
  // Unequal sides and an off-centre mark expose swapped indices: stored row by row, cells 1 and 5
  // of the six are set; column by column, 2 and 5.
  r->grid.At(0, 1) = true;
  r->grid.At(1, 2) = true;

  auto a = std::make_shared<Link>();
  a->name = "A";
  auto b = std::make_shared<Link>();
  b->name = "B";
  b->pos = {1, 0};
  a->front = b;
  b->back = a;
  // The root owns a and a owns b through front, so both outlive the local pointers.
  r->start = a;
  r->self = r;
  return r;
}

// Sizes the graph by its arguments; zero counts leave the collections empty, not null.
// byteArraySize must not be negative, since it is cast to an unsigned size.
std::shared_ptr<SampleRoot> MakeBig(int treasures, int byteArrays, int byteArraySize) {
  auto r = std::make_shared<SampleRoot>();
  r->text = "big";
  r->treasureList = std::make_shared<eng::List<std::shared_ptr<Treasure>>>();
  r->treasureDic = std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<Treasure>>>();
  r->attrDic = std::make_shared<eng::Dictionary<std::int32_t, float>>();
  for (int k = 0; k < 30; ++k) r->attrDic->Add(k, 0.25f * k);
  // All values follow from k, so two builds are equal. For k = 8: lv 2, attrs 8 to 11, action id
  // 80, cd 0.5, not cursed.
  for (int k = 0; k < treasures; ++k) {
    auto t = std::make_shared<Treasure>();
    t->id = k;
    t->lv = k % 6;
    t->attrs = ListOf<std::int32_t>({k, k + 1, k + 2, k + 3});
    auto h = std::make_shared<HitAction>();
    h->treasure = t;
    h->id = k * 10;
    h->cd = 0.5f * static_cast<float>(k % 7);
    t->actions = ListOf<std::shared_ptr<HitAction>>({h});
    t->cursed = k % 3 == 0;
    r->treasureList->push_back(t);
    // The dictionary shares the object already in the list, so every treasure is reached twice.
    r->treasureDic->Add(k, t);
  }
  r->textures = std::make_shared<eng::Dictionary<std::string, std::vector<std::uint8_t>>>();
  for (int k = 0; k < byteArrays; ++k) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(byteArraySize));
    // Array k starts at k and climbs by 7 modulo 256, so Level_1 begins 1, 8, 15 and neighbouring
    // arrays differ.
    for (std::size_t j = 0; j < bytes.size(); ++j)
      bytes[j] = static_cast<std::uint8_t>((j * 7 + static_cast<std::size_t>(k)) & 0xFF);
    r->textures->Add("Level_" + std::to_string(k), std::move(bytes));
  }
  return r;
}

}  // namespace sample
