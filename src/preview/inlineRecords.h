#pragma once
// Pointers of an entry replaced by the records they point to, for the preview.
#include <QString>

class LinkCache;

// entry with each "example" and "multiWordUnit" pointer element (ptr, with or without a prefix)
// replaced by the cached record of its target, every element of that record numbered with the
// pointer's "cnt". Pointers without a cached record and all other text stay as they are.
QString createEntryText(const QString& entry, const LinkCache& cache);
