#include "editorHost.h"

namespace {
EditorHost* installedHost = nullptr;
}

EditorHost* editorHost() { return installedHost; }
void setEditorHost(EditorHost* host) { installedHost = host; }
