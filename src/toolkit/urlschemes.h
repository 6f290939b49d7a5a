#pragma once
// The embedded browser pages call back into the programs through their own link schemes
// ("goto:", "dict:", "gotoid:", …). Qt WebEngine needs them registered before the
// application object exists, so both programs and the test runner call this first.
void registerUrlSchemes();
