#pragma once
#include <string>

class SaveManager;

/// What a slot save read from a file means, beyond its shape: the load's last mending step
/// (SaveManager::Repair runs it).
///
/// Numbers the game cannot make are brought into range: a stat that is no number, a current HP
/// above its (positive) maximum, MP or NP outside 0 to its maximum, negative speeds, counts,
/// uids and times, ranks outside 0 to 5, a game mode or difficulty that names none, a demon
/// blood gauge outside 0 to 100. A negative HP is kept: the restore treats it as a character
/// saved dying.
///
/// Names and row ids are judged against the content pack the game plays from: the tables, the
/// pool's template-name map and the scene files. A row id that names nothing drops its entry
/// (a character, treasure, hit action, dash effect, buff, skill, talent, extraction); a
/// template or skill file name that names nothing takes the value of the row of the entry's own
/// id; a saved scene that does not exist is cleared, so the stage cannot be continued; a
/// treasure filed under a slot unlike its row's type moves to its own slot when that is free
/// and is dropped otherwise. Two are left to the restore, which logs and leaves each out: a
/// room that names no template (the rooms beyond it hang on its link) and a pickup whose
/// treasure id is 0. A table that cannot be read, a row that does not build or a row whose own
/// value names nothing is the content's fault, never the save's, and leaves the save as it is.
/// Before the template-name map is loaded (the first scene's start loads it) no name is judged.
///
/// Every fix leaves what it fixed in range, so a second check of the same slot finds nothing.
///
/// Safe on any graph the reader makes: null entries and parts, empty lists, shared objects
/// (each judged and logged once) and cycles.
class SlotMeaning {
 public:
  /// Checks and mends `save`; every fix is logged as an error ("SaveManager: " + where + ": "
  /// and what was found and made of it). Returns the number of fixes.
  static int Check(SaveManager& save, const std::string& where);
};
