#pragma once
// Where the context preview of a token goes. The entry preview window takes it over by
// installing a target here; until one is installed the detail window renders the context itself.
#include <QString>
#include <functional>

// Shows displayDocument transformed with the style text; true when shown.
using TokenPreviewTarget = std::function<bool(const QString& displayDocument, const QString& style)>;
void setTokenPreviewTarget(TokenPreviewTarget target);
const TokenPreviewTarget& tokenPreviewTarget();
