#pragma once

/// The global save and settings. Until the save issue lands this only marks that start-up
/// asked for the global save.
class SystemSave {
 public:
  /// Reads "SystemSave.data" (settings, key bindings, language, slots).
  static void LoadSystem();
  static inline int loadCount = 0;
};
