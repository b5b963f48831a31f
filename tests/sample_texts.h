// SPDX-License-Identifier: MIT
// Right-to-left texts no language of the game has, for what the text boxes must show in any
// script: the tests of TMemo against Qt's own box, and the docs' pictures of the two side by side.
#pragma once

#include <QString>

namespace samples {

inline QString hebrew() {
    return QStringLiteral(
        "כאשר אתה לוחץ על מטבע כלשהו, כל המטבעות בשורה ובעמודה של המטבע שלחצת עליו הופכים "
        "לצד השני. הפוך את כל המטבעות לצד של הפלי, ואז המשחק נגמר.");
}

inline QString arabic() {
    return QStringLiteral(
        "عندما تنقر على أي عملة، تنقلب كل العملات الموجودة في الصف والعمود اللذين توجد فيهما "
        "العملة التي نقرت عليها إلى الوجه الآخر. اجعل كل العملات على وجه الكتابة.");
}

}  // namespace samples
