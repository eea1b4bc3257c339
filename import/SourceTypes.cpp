/*
 * Answers questions about a source type from one constant table indexed by the type number.
 */
#include "import/SourceTypes.h"

namespace kvimport {

namespace {

// The order must follow SourceTypeNumber. The three FoxPro rows share their dialog texts except
// for the title.
constexpr SourceType kTypes[kSourceTypeCount] = {
    {1022, "", {1137, 1138, 1139, 1140}},
    {1023, "TEXT;", {1149, 1150, 1151, 1152}},
    {1003, "EXCEL 5.0", {1153, 1155, 1154, 1156}},
    {1024, "FoxPro 2.6;", {1157, 1142, 1143, 1158}},
    {1025, "FoxPro 2.5;", {1157, 1142, 1143, 1159}},
    {1026, "FoxPro 2.0;", {1157, 1142, 1143, 1160}},
    {1027, "dBASE III;", {1141, 1142, 1143, 1144}},
    {1028, "dBASE IV;", {1145, 1142, 1143, 1146}},
    {1029, "dBASE 5.0;", {1147, 1142, 1143, 1148}},
};

} // namespace

const SourceType *sourceType(int type) {
    // The pointer leads into the constant table, so it stays valid and the caller must not free
    // it.
    return type >= 0 && type < kSourceTypeCount ? &kTypes[type] : nullptr;
}

QString ReturnDBString(int type) {
    const SourceType *t = sourceType(type);
    return t ? QString::fromLatin1(t->connect) : QString();
}

bool opensFileItself(int type) {
    return type == srcAccess || type == srcExcel;
}

} // namespace kvimport
