# Shared build settings and helpers of the project.

find_program(VZ_CCACHE ccache)
if(VZ_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VZ_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${VZ_CCACHE})
endif()

add_compile_options(-Wall -Wextra -Werror)
# Assertion texts name the source relative to the tree, whatever the checkout's path.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

if(VZ_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(VZ_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(VZ_FUZZ)
    # Everything a fuzzer links is instrumented for coverage and checked by ASan+UBSan.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)  # undefined behaviour is a finding, not a log line
    add_link_options(-fsanitize=address,undefined)
elseif(NOT VZ_SANITIZE STREQUAL "")
    message(FATAL_ERROR "VZ_SANITIZE must be empty, address or thread")
endif()

add_custom_target(unit-tests)
add_custom_target(benchmarks)
add_custom_target(fuzzers)

# Adds every direct subfolder of DIR that has a CMakeLists.txt, so a new module or tool needs no edit here.
function(vz_add_subdirectories dir)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
    list(SORT children)
    foreach(child ${children})
        if(EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# vz_unit_test(NAME SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest executable run by ctest with the label "unit" (so the sanitizer build runs it too).
function(vz_unit_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set_tests_properties(${name} PROPERTIES LABELS "unit;${T_LABELS}")
    add_dependencies(unit-tests ${name})
endfunction()

# vz_benchmark(NAME SOURCES ... LIBS ...): a Google Benchmark executable, built by `make bench`.
function(vz_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} EXCLUDE_FROM_ALL ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    add_dependencies(benchmarks ${name})
endfunction()

# vz_fuzzer(NAME SOURCES ... LIBS ...): a libFuzzer target, built only with -DVZ_FUZZ=ON (clang).
function(vz_fuzzer name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT VZ_FUZZ)
        return()
    endif()
    add_executable(${name} ${F_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzzers ${name})
endfunction()

# Routes a game executable's allocations to the framework's allocator. Sanitizer and fuzzer builds keep their
# runtime's allocator, which must see every allocation.
function(vz_use_memory_manager target)
    if(VZ_SANITIZE STREQUAL "" AND NOT VZ_FUZZ)
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:vzglobalnew>)
    endif()
endfunction()
