add_library(ashblade_warnings INTERFACE)
target_compile_options(ashblade_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wnon-virtual-dtor -Woverloaded-virtual)
