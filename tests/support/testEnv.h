#pragma once
#include <QString>

// The temporary program folder of this test run (a copy of the built resources); VARNEL_HOME
// points at it, so startDir() and everything below it resolve there.
QString testProgramDir();
// A fresh, empty temporary folder that lives until the test program ends.
QString makeTempDir();
// The path of a file in tests/fixtures.
QString fixturePath(const QString& name);
