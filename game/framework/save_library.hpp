#pragma once

/// The library name that every saved game class carries in MS-NRBF records: the name of the
/// .NET assembly that would define them. The key-code enum `KeyCode` travels in it too. Files
/// written with another name are still read (members are matched by name), but .NET would look
/// for the classes in that other assembly, so keep one name for every save file.
inline constexpr const char* kGameLibrary = "Ashblade, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
