#pragma once
// The result list of an editor: display texts with an owned tso per item whose s1 is the record
// type, s2 the record id and s3 the dictionary. Filling it from server answers, and look-ups.
#include "strlist.h"

#include <functional>

// A result-list answer (<result type id dict>display</result> …) into lb; cleared first unless
// keepLBData. False when the answer does not parse or holds no result.
bool basexResults2LB(const QString& s, const QString& tablename, StrList& lb, bool keepLBData);
// A complete-records answer (<results> of records) into lb, each line built with
// createLemString_basex(record, resSelector); cleared first unless keepLBData. False when the
// answer does not parse or selects nothing.
bool basexCompleteResults2LB(const QString& s, const QString& tablename, const QString& resSelector, StrList& lb,
                             bool keepLBData);
// Legacy text answers: "w1 w2 display" per line. False when the first line reports "no valid".
bool resultString2LB(const QString& s, const QString& tablename, StrList& lb, bool keepLBData,
                     const std::function<void(const QString&)>& log = {});

// Index of the first (basex_lbItemFromSID) or last (findItemInLB) item whose id is sid, or -1.
int basex_lbItemFromSID(const QString& sid, const StrList& lb);
int findItemInLB(const QString& sid, const StrList& lb);
// Frees the item's object and removes the line; nothing when i is out of range.
void deleteLBItem(StrList& lb, int i);
// The item that best matches a typed query: exact text (or text + " ["), then prefix (both
// ignoring case), then substring; -1 when none.
int findLBEntryFromString(const QString& s, const StrList& lb);
// Where the selection goes for selectItemLB: the new index, or -1 when it does not move.
int selectItemTarget(int itemIndex, int count, int val);
