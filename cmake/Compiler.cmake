set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# A changed library body does not relink everything that uses the library.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Libraries are found beside the program, so that bin/ can be copied anywhere.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

add_compile_options(
    -Wall -Wextra -Wpedantic -Wformat=2 -Wno-format-nonliteral -Wnon-virtual-dtor -Werror
    -Wno-missing-field-initializers # system records are filled with the fields that matter
    -funsigned-char                 # text is 8-bit
    -fno-omit-frame-pointer         # trap logs walk the frames
    -fno-semantic-interposition
    -ffunction-sections -fdata-sections
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports overlaps that do not exist inside std::string's operator+.
    add_compile_options(-Wno-restrict)
endif()

if(DORVAK_SANITIZERS)
    add_compile_options(-fsanitize=${DORVAK_SANITIZERS} -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${DORVAK_SANITIZERS})
else()
    add_link_options(LINKER:--no-undefined)
endif()
if(DORVAK_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
