/*
 * Builds the table of captions once, at the first call, and shares it read-only.
 */
#include "texts.h"

const TerminalTexts &texts()
{
    static const TerminalTexts t;
    return t;
}
