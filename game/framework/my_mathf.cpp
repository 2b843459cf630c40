#include "game/framework/my_mathf.hpp"

#include <cmath>

eng::Vec3 MyMathf::Float2Vec3(const std::optional<std::vector<float>>& array) {
  if (!array) return {};
  const std::vector<float>& a = *array;
  if (a.size() < 2) {
    eng::LogError("Float2Vec3: needs at least 2 values, got " + std::to_string(a.size()));
    return {};
  }
  return {a[0], a[1], a.size() >= 3 ? a[2] : 0.0f};
}

float MyMathf::GetDirectionB(eng::Vec3 target, eng::Vec3 sefl, bool is360) {
  float angle = std::atan2(target.y - sefl.y, target.x - sefl.x) * eng::kRad2Deg;
  if (!is360) return angle;
  // atan2 is bounded, so at most one subtraction is ever needed.
  angle += 360.0f;
  while (angle > 360.0f) angle -= 360.0f;
  return angle;
}

float MyMathf::Deg180To360(float m_Ag) {
  float angle = m_Ag + 360.0f;
  if (!std::isfinite(angle) || angle <= 360.0f) return angle;
  // fmod gives what repeated subtraction would, without a loop that never ends for huge values;
  // an exact multiple of 360 lands on 360, as the subtraction stops there.
  angle = std::fmod(angle, 360.0f);
  return angle == 0.0f ? 360.0f : angle;
}

float MyMathf::GetMultiple(float v, float Multiple) {
  if (Multiple == 0.0f) return 0.0f;
  const float q = v / Multiple;
  const float t = std::trunc(q);
  return q - t >= 0.5f ? t * Multiple + Multiple : t * Multiple;
}

int MyMathf::GetMultiple(int v, int Multiple) {
  return eng::SaturatingInt(GetMultiple(static_cast<float>(v), static_cast<float>(Multiple)));
}

eng::Quat MyMathf::GetQuaternion(eng::Vec3 target, eng::Vec3 sefl) {
  const eng::Vec3 forward{0, 0, 1};
  const eng::Vec3 up{0, 1, 0};
  const eng::Quat q1 = eng::Quat::FromTo(forward, target - sefl);
  const eng::Vec3 f = q1 * forward;
  const eng::Vec3 wanted = (up - f * eng::Vec3::Dot(f, up)).Normalized();
  const eng::Vec3 current = q1 * up;
  const float c = eng::Vec3::Dot(wanted, current);
  float angle;
  if (std::fabs(c + 1.0f) <= 0.01f)
    angle = 180.0f;
  else if (std::fabs(c - 1.0f) <= 0.01f)
    angle = 0.0f;
  else
    angle = std::acos(std::clamp(c, -1.0f, 1.0f)) * eng::kRad2Deg;
  // Turn the way that brings the current up onto the wanted one; an unsigned angle would roll
  // the wrong way for half of all directions.
  if (eng::Vec3::Dot(eng::Vec3::Cross(current, wanted), f) < 0.0f) angle = -angle;
  return eng::Quat::AngleAxis(angle, f) * q1;
}
