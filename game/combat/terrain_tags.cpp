/*
 * Keeps one interned name per tag in function-local statics, each built on the first call and then
 * returned by reference. WordsOf classifies a tag by searching its text for four words; the result
 * is stored under the name's id in a table that grows to the highest id asked for.
 */
#include "game/combat/terrain_tags.hpp"

#include <string>
#include <vector>

namespace terrain_tags {

const eng::Name& CharEntity() {
  static const eng::Name name("CharEntity");
  return name;
}

const eng::Name& Ground() {
  static const eng::Name name("Ground");
  return name;
}

const eng::Name& Wall() {
  static const eng::Name name("Wall");
  return name;
}

const eng::Name& WallSub() {
  static const eng::Name name("Wall_Sub");
  return name;
}

const eng::Name& Platform() {
  static const eng::Name name("Platform");
  return name;
}

const eng::Name& Floor() {
  static const eng::Name name("Floor");
  return name;
}

Words WordsOf(const eng::Name& tag) {
  // By name id; few tags exist, so the table stays small.
  static std::vector<Words> words;
  static std::vector<bool> known;
  const std::size_t id = tag.id();
  if (id >= known.size()) {
    known.resize(id + 1, false);
    words.resize(id + 1);
  }
  if (!known[id]) {
    const std::string& text = tag.str();
    // The four searches are case-sensitive and independent: "Wall_Sub" sets wall alone, while a
    // tag holding two of the words sets both flags.
    words[id] = {text.find("Ground") != std::string::npos, text.find("Wall") != std::string::npos,
                 text.find("Platform") != std::string::npos, text.find("Floor") != std::string::npos};
    known[id] = true;
  }
  return words[id];
}

}  // namespace terrain_tags
