# The project's warning set, one interface target every project target links.
add_library(ashblade_warnings INTERFACE)
target_compile_options(ashblade_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wnon-virtual-dtor -Woverloaded-virtual)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports overlapping copies inside libstdc++'s own std::string code at -O2 and above,
  # for plain concatenations such as `"[" + text + "]"` (GCC bug 105329). None is a real overlap,
  # and the warning finds nothing in our code that ASan does not.
  target_compile_options(ashblade_warnings INTERFACE -Wno-restrict)
endif()

# ASHBLADE_WERROR turns every compiler warning into an error (the ci and clang presets set it).
set(CMAKE_COMPILE_WARNING_AS_ERROR ${ASHBLADE_WERROR})
