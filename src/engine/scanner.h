// The scanner: primer to the token stream, with names resolved and signs folded.
#pragma once

namespace vorbex {

void Tokenize();
void TokenizeBody();
int NextToken();
int NextBodyToken();
long double ScanNumber();
// 0: a value (scannedValue), 1: a built-in function, 2: a user function (operatorValue).
int RecognizeName();

}  // namespace vorbex
