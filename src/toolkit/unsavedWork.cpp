/*
 * Asks the question through the installed seam and maps Yes, No and Cancel to save, let go or
 * keep.
 */
#include "unsavedWork.h"

#include "uiseam.h"

bool mayLetGo(const QString& question, const std::function<bool()>& save)
{
    switch (ui::seam().yesNoCancel(question)) {
    case ui::Answer::Yes: return save();
    case ui::Answer::No: return true;
    case ui::Answer::Cancel: return false;
    }
    return false;
}
