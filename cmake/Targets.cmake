# The kinds of target in this tree. A folder is one target, made of the .cpp files in it.

# The complete installation.
set(DORVAK_BIN_DIR ${PROJECT_BINARY_DIR}/bin)

# Sets VARIABLE to the sources in the current folder and in the sub-folders that follow.
function(dorvak_folder_sources variable)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp ${patterns})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# dorvak_library(NAME <STATIC|OBJECT> [FOLDERS sub-folder...] [LINKS target...])
function(dorvak_library name type)
    cmake_parse_arguments(arg "" "" "FOLDERS;LINKS" ${ARGN})
    dorvak_folder_sources(sources ${arg_FOLDERS})
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} ${type} ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
endfunction()

# dorvak_shared_library(NAME [PARTS static-library...] [LINKS target...]) ships all of its parts as libNAME.so.
function(dorvak_shared_library name)
    cmake_parse_arguments(arg "" "" "PARTS;LINKS" ${ARGN})
    add_library(${name} SHARED)
    foreach(part ${arg_PARTS})
        target_sources(${name} PRIVATE $<TARGET_OBJECTS:${part}>)
    endforeach()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${DORVAK_BIN_DIR})
endfunction()

# dorvak_program(NAME [SUFFIX .exe] SOURCES file... [LINKS target...]) ships a program.
function(dorvak_program name)
    cmake_parse_arguments(arg "" "SUFFIX" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LINKS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DORVAK_BIN_DIR} SUFFIX "${arg_SUFFIX}")
endfunction()

# dorvak_tests(NAME [LINKS target...] [NEEDS program...]) runs each test of the folder in a process of its own.
function(dorvak_tests name)
    cmake_parse_arguments(arg "" "" "LINKS;NEEDS" ${ARGN})
    dorvak_folder_sources(sources)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE test_main ${arg_LINKS})
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${name})
endfunction()

# dorvak_fuzzer(NAME [LINKS target...]) builds NAME.cpp. Without libFuzzer it is a test that runs the seeds.
function(dorvak_fuzzer name)
    cmake_parse_arguments(arg "" "" "LINKS" ${ARGN})
    add_executable(fuzz_${name} ${name}.cpp)
    target_link_libraries(fuzz_${name} PRIVATE fuzz_main ${arg_LINKS})
    add_dependencies(fuzzers fuzz_${name})
    if(NOT DORVAK_FUZZ)
        add_test(NAME FuzzSeeds.${name} COMMAND fuzz_${name})
    endif()
endfunction()

# dorvak_benchmark(NAME [LINKS target...] [NEEDS program...]) builds NAME.cpp for `make bench`.
function(dorvak_benchmark name)
    cmake_parse_arguments(arg "" "" "LINKS;NEEDS" ${ARGN})
    add_executable(bench_${name} ${name}.cpp)
    target_link_libraries(bench_${name} PRIVATE bench_main ${arg_LINKS})
    add_dependencies(benchmarks bench_${name} ${arg_NEEDS})
endfunction()

# dorvak_resources(TARGET SCRIPT [INCLUDES directory...] [NEEDS target...]) binds a resource script to a program or
# test of the current folder each time it is linked. It is linked again when anything that the script names changes.
function(dorvak_resources target script)
    cmake_parse_arguments(arg "" "" "INCLUDES;NEEDS" ${ARGN})
    cmake_path(ABSOLUTE_PATH script)
    set(compiled ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
    foreach(directory ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform/include ${arg_INCLUDES})
        list(APPEND includes -i ${directory})
    endforeach()
    add_custom_command(OUTPUT ${compiled} DEPENDS rc ${script} ${arg_NEEDS} DEPFILE ${compiled}.d VERBATIM
        COMMAND rc -r -d ${compiled}.d ${includes} ${script} ${compiled})
    target_sources(${target} PRIVATE ${compiled})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${compiled})
    add_custom_command(TARGET ${target} POST_BUILD VERBATIM COMMAND rc ${compiled} $<TARGET_FILE:${target}>)
endfunction()
