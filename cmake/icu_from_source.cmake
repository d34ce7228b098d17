# ICU's common library built from its source tree, for a cross build where
# the system has no ICU for the target. The editor needs only what ICU keeps
# compiled in (character properties and case mapping), so the data library
# is ICU's stub and no data file is built.
#
# In: MDE_ICU_SOURCE, the unpacked ICU "source" folder.
# Out: the target mde_icu_common and ICU_FOUND.

file(GLOB mde_icu_sources ${MDE_ICU_SOURCE}/common/*.cpp)
add_library(mde_icu_common STATIC ${mde_icu_sources} ${MDE_ICU_SOURCE}/stubdata/stubdata.cpp)
target_include_directories(mde_icu_common SYSTEM PUBLIC ${MDE_ICU_SOURCE}/common)
target_include_directories(mde_icu_common PRIVATE ${MDE_ICU_SOURCE}/stubdata)
target_compile_definitions(mde_icu_common
  PUBLIC U_STATIC_IMPLEMENTATION
  PRIVATE U_COMMON_IMPLEMENTATION U_ATTRIBUTE_DEPRECATED= U_DISABLE_RENAMING=0)
# ICU's own code is not held to this project's warnings.
target_compile_options(mde_icu_common PRIVATE -w)
set_target_properties(mde_icu_common PROPERTIES CXX_STANDARD 17 CXX_EXTENSIONS ON)
if(WIN32)
  target_link_libraries(mde_icu_common PUBLIC advapi32)
endif()
set(ICU_FOUND TRUE)
