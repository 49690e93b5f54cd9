# Debian's hardening flags, as dpkg-buildflags (dpkg-dev) gives them to
# every Debian package: fortify and format checks, the strong stack
# protector, read-only relocations bound at start (relro, bindnow); PIE is
# the compiler's own default. The optimisation, debug information and
# path mapping stay the build type's. Sanitizer and fuzz builds go
# without, and so does an unoptimised build, where fortify cannot work.
option(VORL_HARDEN "Build with Debian's hardening flags (needs dpkg-buildflags)" ON)
find_program(VORL_DPKG_BUILDFLAGS dpkg-buildflags)
set(VORL_HARDENED OFF)
if(VORL_HARDEN AND NOT VORL_SANITIZE AND NOT VORL_FUZZ AND NOT EMSCRIPTEN
        AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    if(VORL_DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(COMMAND ${CMAKE_COMMAND} -E env
                    "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                    "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
                    ${VORL_DPKG_BUILDFLAGS} --get ${kind}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
            endif()
            separate_arguments(flags UNIX_COMMAND "${flags}")
            if(kind STREQUAL "LDFLAGS")
                add_link_options(${flags})
            else()
                add_compile_options(${flags})
            endif()
        endforeach()
        set(VORL_HARDENED ON)
    else()
        message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags "
            "(apt-get install dpkg-dev, then configure again)")
    endif()
endif()
