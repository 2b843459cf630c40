#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/serial/nrbf_schema.hpp"
#include "game/framework/system_save.hpp"

class SaveManager;

/// The slot files on disk, "Save_N.sav" in the save folder with the previous copy and the
/// digest eng::WriteSaveFile keeps beside each: the checked read that a load and the start-up's
/// look at the folder share, and what is known of each file for the next save. Main thread only.
class SlotFiles {
 public:
  struct Read {
    enum class Outcome { Missing, Refused, Read };
    Outcome outcome = Outcome::Missing;
    /// Refused: what is wrong with the file, a sentence without the "SaveManager: " tag.
    std::string error;
    /// Read: the slot as the file holds it (not repaired), what the reader mended in it, and
    /// when the file was written.
    std::shared_ptr<SaveManager> save;
    eng::nrbf::Repairs repairs;
    std::filesystem::file_time_type time{};
    /// The file's digest did not match (logged, and the file kept aside).
    bool changed = false;
    /// The file was refused or missing, and its previous copy took its place (logged).
    bool restored = false;
  };
  /// Reads slot `slot`'s file as a load does. A file that cannot be read, holds no slot save or
  /// a member of the wrong kind is refused; then its previous copy, if that reads, takes its
  /// place (the refused file copied aside as ".bad" first) and is what is read. A refused file
  /// that stays is copied aside at once. A file whose digest does not match is logged, copied
  /// aside and read as usual. Clears what interrupted writes left in the save folder first.
  static Read ReadSlot(int slot);

  /// What is known of a slot's file for the next save: Whole, it becomes the previous copy;
  /// Damaged, it is copied aside first (if no copy of it is kept yet). Unknown: neither.
  enum class State { Unknown, Whole, Damaged };
  static void Mark(int slot, State state);
  static State StateOf(int slot);

  /// The parts of a slot's summary that come from the slot itself: its highest difficulty and
  /// its fusion count.
  static void FillSummary(const SaveManager& save, SystemSave::UseData& use);
  /// Makes slot `slot`'s summary and record in the live global save say what the file `read`
  /// holds: its time, difficulty and fusion count, saved in a stage. Not written.
  static void RebuildSummary(int slot, const Read& read);
  /// SystemSave::findSlotFiles: reads every slot file of the save folder (0 to 5), marks what it
  /// found, and rebuilds the summary of each that has none, is newer than its summary or than
  /// the global save's file, or was restored from its previous copy; logged, and the global
  /// save written once if any was. A file that cannot be read is logged and left as it is.
  /// Returns how many slots have a file (or a previous copy).
  static int FindSlots();

  /// Every state Unknown (tests).
  static void ResetForTests();
};
