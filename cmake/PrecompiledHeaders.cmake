# Precompiled headers for the builds of CI, where every build starts from nothing: the large
# third-party headers (GoogleTest, CLI11, Qt) and the standard library are parsed once per target
# instead of once per file. Off by default; a source must still include what it uses, which the
# developers' builds without them keep honest.
option(KALVENT_PCH "Precompile the large library headers of each target" OFF)

if(KALVENT_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 takes the inlined string copies of precompiled standard headers for our code and
    # warns of out-of-bounds copies in std::string's operator+ (a known false positive). The
    # builds without precompiled headers keep these warnings.
    add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()
if(KALVENT_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang stores the headers' times in a precompiled header and refuses it when they differ, as
    # they do for one taken from the compiler cache into a new checkout.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

set(KALVENT_PCH_STD <algorithm> <array> <chrono> <cstdint> <filesystem> <functional> <map> <memory>
    <optional> <string> <string_view> <vector>)

# kalvent_precompile(TARGET HEADER...): the standard headers and HEADER... for TARGET's sources.
function(kalvent_precompile target)
    if(KALVENT_PCH)
        target_precompile_headers(${target} PRIVATE ${KALVENT_PCH_STD} ${ARGN})
    endif()
endfunction()

# kalvent_precompile_like(TARGET FROM): TARGET uses FROM's precompiled headers (same flags).
function(kalvent_precompile_like target from)
    if(KALVENT_PCH)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()
