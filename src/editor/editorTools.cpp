/*
 * Holds the single installed tools pointer; setting nullptr uninstalls it.
 */
#include "editorTools.h"

namespace {
EditorTools* installedTools = nullptr;
}

EditorTools* editorTools() { return installedTools; }
void setEditorTools(EditorTools* tools) { installedTools = tools; }
