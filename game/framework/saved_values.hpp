#pragma once

/// Registers with the MS-NRBF schema the small value types that every save file and skill
/// timeline carries (`MyVector3`, `POINT`, `Datas`). Once per process; safe to call again.
void RegisterSavedValues();
