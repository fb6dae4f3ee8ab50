// How long a printer destination may take no byte at all before a write gives up with the
// printer's time-out condition.
#ifndef WORDVIEW_PLATFORM_PRINTER_PRINTER_TIME_OUT_H_
#define WORDVIEW_PLATFORM_PRINTER_PRINTER_TIME_OUT_H_

namespace wordview {

inline constexpr long long kPrinterNoProgressMs = 10000;

}  // namespace wordview

#endif  // WORDVIEW_PLATFORM_PRINTER_PRINTER_TIME_OUT_H_
