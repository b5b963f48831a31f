# SPDX-License-Identifier: MIT
# Writes the resource list of the flag pictures from the languages' entries in texts.json, so
# that a new language's flag needs no line here. A flag not drawn yet is left out with a warning,
# so that configuring and building go on (the artwork target, which draws it, among them) and the
# tests that look for it fail by name (test_language's everyLanguageIsComplete, artwork).
# usage: cmake -DTEXTS_JSON=<texts.json> -DPICTURES=<resources folder> -DQRC=<output> -P flags_qrc.cmake
file(READ "${TEXTS_JSON}" json)
string(JSON languages GET "${json}" languages)
string(JSON count LENGTH "${languages}")
math(EXPR last "${count} - 1")
set(files "")
foreach(index RANGE ${last})
    string(JSON code MEMBER "${languages}" ${index})
    string(JSON flag GET "${languages}" ${code} flag)
    # The same picture drawn for twice the pixel density, by Qt's naming.
    string(REGEX REPLACE "(\\.[^.]*)$" "@2x\\1" flag2x "${flag}")
    foreach(picture IN ITEMS ${flag} ${flag2x})
        if(NOT EXISTS "${PICTURES}/${picture}")
            message(WARNING "resources/${picture}, the flag of '${code}', is not drawn yet: add its "
                "drawing to tools/flag_art.cpp and run `cmake --build <build folder> --target artwork`")
            continue()
        endif()
        string(APPEND files "  <file alias=\"${picture}\">${PICTURES}/${picture}</file>\n")
    endforeach()
endforeach()
set(list "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n <qresource prefix=\"/\">\n${files} </qresource>\n</RCC>\n")
if(EXISTS "${QRC}")
    file(READ "${QRC}" before)
endif()
if(NOT list STREQUAL "${before}")
    file(WRITE "${QRC}" "${list}")
endif()
