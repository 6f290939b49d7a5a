/*
 * Holds one process-wide preview target, created empty on first use.
 */
#include "tokenPreview.h"

static TokenPreviewTarget& target()
{
    static TokenPreviewTarget t;
    return t;
}

void setTokenPreviewTarget(TokenPreviewTarget t) { target() = std::move(t); }
const TokenPreviewTarget& tokenPreviewTarget() { return target(); }
