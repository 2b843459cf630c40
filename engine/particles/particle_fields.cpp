// How the particle settings read from templates and scenes.
#include <cmath>

#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/physics.hpp"

namespace eng {
namespace {

// A missing key counts as success and leaves out alone, so the caller's value stands; false means
// the key holds something unusable. The finite check runs after the conversion to float, so a
// number too large for a float fails too.
bool Float(const Json& j, const char* key, float& out) {
  if (!j.contains(key)) return true;
  if (!j[key].is_number() || !std::isfinite(j[key].get<float>())) return false;
  out = j[key].get<float>();
  return true;
}

bool Bool(const Json& j, const char* key, bool& out) {
  if (!j.contains(key)) return true;
  if (!j[key].is_boolean()) return false;
  out = j[key].get<bool>();
  return true;
}

bool Int(const Json& j, const char* key, int& out) {
  if (!j.contains(key)) return true;
  if (!j[key].is_number_integer()) return false;
  // Read in 64 bits first, so that 3000000000 is seen to be above INT32_MAX and refused instead of
  // being cut down to a wrong int.
  auto v = j[key].get<std::int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool Vector(const Json& j, const char* key, Vec3& out) {
  if (!j.contains(key)) return true;
  // Read into a local, so out changes only when the whole read succeeds.
  Vec3 v;
  if (!ReadFloats(j[key], &v.x, 2, 3)) return false;
  out = v;
  return true;
}

}  // namespace

bool FieldCodec<ParticleShape>::Read(const Json& j, ParticleShape& out, FieldLoadContext&) {
  if (!j.is_object()) return false;
  // Works on a copy that starts from out: keys absent from the JSON keep their present values, and
  // a failure at a later field leaves out untouched.
  ParticleShape s = out;
  if (j.contains("type")) {
    if (!j["type"].is_string()) return false;
    std::string type = j["type"].get<std::string>();
    if (type == "Point")
      s.type = ParticleShape::Type::Point;
    else if (type == "Cone")
      s.type = ParticleShape::Type::Cone;
    else if (type == "Circle")
      s.type = ParticleShape::Type::Circle;
    else if (type == "Box")
      s.type = ParticleShape::Type::Box;
    else
      return false;
  }
  if (!Float(j, "angle", s.angle) || !Float(j, "radius", s.radius) || !Float(j, "arc", s.arc) ||
      !Vector(j, "boxSize", s.boxSize) || !Vector(j, "position", s.position) || !Vector(j, "rotation", s.rotation) ||
      !Bool(j, "randomDirection", s.randomDirection))
    return false;
  out = s;
  return true;
}

bool FieldCodec<ParticleBurst>::Read(const Json& j, ParticleBurst& out, FieldLoadContext&) {
  if (!j.is_object()) return false;
  // Starts from the type's defaults and not from out, so an absent key resets its field.
  ParticleBurst b;
  if (!Float(j, "time", b.time) || !Int(j, "cycles", b.cycles) || !Float(j, "interval", b.interval)) return false;
  if (j.contains("count")) {
    const Json& c = j["count"];
    if (c.is_number_integer()) {
      // A single number is a fixed count: 30 makes both bounds 30, while [10, 20] sets them apart.
      if (!Int(j, "count", b.minCount)) return false;
      b.maxCount = b.minCount;
    } else if (c.is_array() && c.size() == 2 && c[0].is_number_integer() && c[1].is_number_integer()) {
      b.minCount = c[0].get<int>();
      b.maxCount = c[1].get<int>();
    } else {
      return false;
    }
  }
  // Checked on the final values: [20, 10] fails because its maximum is below its minimum, while a
  // zero interval passes.
  if (b.time < 0 || b.minCount < 0 || b.maxCount < b.minCount || b.cycles < 1 || b.interval < 0) return false;
  out = b;
  return true;
}

bool FieldCodec<ParticleCollision>::Read(const Json& j, ParticleCollision& out, FieldLoadContext& ctx) {
  if (!j.is_object()) return false;
  ParticleCollision c = out;
  if (!Bool(j, "enabled", c.enabled) || !Float(j, "bounce", c.bounce) || !Float(j, "dampen", c.dampen) ||
      !Float(j, "lifetimeLoss", c.lifetimeLoss) || !Bool(j, "reportTriggers", c.reportTriggers) ||
      !Int(j, "maxEventsPerObject", c.maxEventsPerObject))
    return false;
  if (j.contains("mask")) {
    int mask = 0;
    if (!Int(j, "mask", mask)) return false;
    // The bits are kept as they are, so -1 turns on all 32 layers. A mask with bit 31 set must be
    // written as a negative number, because Int refuses larger values.
    c.layerMask = static_cast<std::uint32_t>(mask);
  }
  if (j.contains("layers")) {
    if (!j["layers"].is_array()) return false;
    // A layers list replaces the mask read above, even when it is empty. The list [0, 3] gives 1 |
    // 8 = 9.
    c.layerMask = 0;
    for (const Json& l : j["layers"]) {
      int layer = -1;
      if (l.is_number_integer())
        layer = l.get<int>();
      else if (l.is_string())
        layer = Physics::LayerByName(l.get<std::string>());
      if (layer < 0 || layer > 31) {
        // A bad entry is reported and skipped; the remaining layers still count.
        ctx.Error("particle collision: unknown layer " + l.dump());
        continue;
      }
      c.layerMask |= 1u << layer;
    }
  }
  out = c;
  return true;
}

bool FieldCodec<SimulationSpace>::Read(const Json& j, SimulationSpace& out, FieldLoadContext&) {
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  if (s == "Local")
    out = SimulationSpace::Local;
  else if (s == "World")
    out = SimulationSpace::World;
  else
    return false;
  return true;
}

}  // namespace eng
