# SPDX-License-Identifier: MIT
# Debian's hardening flags for every program the package ships: the build asks dpkg-buildflags
# for them, as debian/rules does with DEB_BUILD_MAINT_OPTIONS=hardening=+all, and adds them to
# every target. Today that is -D_FORTIFY_SOURCE=2 (with -Wdate-time), -fstack-protector-strong,
# -Wformat -Werror=format-security and -Wl,-z,relro -Wl,-z,now; lintian checks the result.
# The build type keeps its own -g and -O level. Left out: sanitizer builds (AddressSanitizer
# replaces the fortified functions) and builds without optimisation, where glibc rejects
# _FORTIFY_SOURCE. Without dpkg-buildflags (not Debian), or when building for another system
# (a cross or web build), nothing is added.
option(HT_HARDENING "Build with Debian's default hardening flags from dpkg-buildflags" ON)
find_program(HT_DPKG_BUILDFLAGS dpkg-buildflags)
if(HT_HARDENING AND NOT HT_SANITIZE AND HT_DPKG_BUILDFLAGS AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${HT_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        # Debugging information, optimisation and source paths are the build type's business.
        list(FILTER flags EXCLUDE REGEX "^-g|^-O|^-ffile-prefix-map=")
        foreach(flag IN LISTS flags)
            if(kind STREQUAL "LDFLAGS")
                add_link_options("$<${optimised}:${flag}>")
            else()
                add_compile_options("$<${optimised}:${flag}>")
            endif()
        endforeach()
        string(REPLACE ";" " " shown "${flags}")
        message(STATUS "Hardening (${kind} from dpkg-buildflags): ${shown}")
    endforeach()
endif()
