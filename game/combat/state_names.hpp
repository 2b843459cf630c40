#pragma once
#include "engine/core/name.hpp"

/// The character state names the combat code sets and tests every step, interned once, so
/// `c->state() == state_names::Run` compares pointers.
namespace state_names {

inline const eng::Name Attack{"Attack"};
inline const eng::Name BodyDown{"BodyDown"};
inline const eng::Name Death{"Death"};
inline const eng::Name Die{"Die"};
inline const eng::Name DropAttack{"DropAttack"};
inline const eng::Name Fall{"Fall"};
inline const eng::Name Hit{"Hit"};
inline const eng::Name Idle{"Idle"};
inline const eng::Name IISen{"IISen"};
inline const eng::Name Jump{"Jump"};
inline const eng::Name JumpStand{"Jump_Stand"};
inline const eng::Name Run{"Run"};
inline const eng::Name Shot{"Shot"};
inline const eng::Name Side{"Side"};
inline const eng::Name Stand{"Stand"};
inline const eng::Name Unbalance{"Unbalance"};

}  // namespace state_names
