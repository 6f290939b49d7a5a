#pragma once
// The schema validator's report on an entry, made readable: each finding starts with a sentence
// saying which element or attribute is wrong, where, and what was expected, followed by the
// validator's own line (with its code, such as cvc-complex-type.2.4.a) for reference.
#include <QString>

QString readableValidationReport(const QString& report);
