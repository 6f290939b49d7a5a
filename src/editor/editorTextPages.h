#pragma once
// The text pages of an entry editor window as its guard knows them: the pages of the profile
// (saved together by regenerating and saving the profile), the header (saved on the server), the
// macro file and the transform style file.
class TextPageGuard;
class TfrEditor;

// Save groups of the editor's pages.
inline constexpr const char* kProfilePages = "profile";

void registerEditorTextPages(TfrEditor& editor, TextPageGuard& guard);
