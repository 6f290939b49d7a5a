#pragma once
#include <QString>

// The program folder with a trailing separator: the executable's folder, or VARNEL_HOME when set.
QString startDir();
