#pragma once

/// `value` rounded to `decimals` digits after the point (0 to 15), halves away from zero, judged
/// on the float's 7-digit decimal text as the player reads it (eng::FormatFixed): 0.0125 gives
/// 0.013 and -0.0125 gives -0.013. The result is that decimal read as a double. Shared by every
/// display that shows a value "rounded to three decimals"; NaN and infinities come back unchanged.
double RoundDecimals(float value, int decimals);
