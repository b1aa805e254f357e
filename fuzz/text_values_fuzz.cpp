// Typed and stored text that becomes a date or a number: any text is read without a crash or
// undefined behaviour, and what is read formats back within the ranges the formats expect.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/date.h"
#include "common/format.h"
#include "common/number_text.h"
#include "common/typed_number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tenvora;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto date = ParseDateText(text)) {
    if (!IsValidDate(*date)) std::abort();
    if (ParseDateText(FormatDate(*date, "mm/dd/yyyy")) != date) std::abort();
    FormatDate(*date, "mmmm dd, yyyy");
    AddMonths(*date, 13);
    AddDays(*date, 400);
  }
  LeadingNumber(text);
  LeadingInt(text);
  const Money money = LeadingMoney(text);
  for (const char* pattern : {"$0.00", "0.00", "#.00", "$#.00", "$0.00;($0.00)", "$0.00;(-$0.00)",
                              "$#,#.00", "$#,##0.00;($#,##0.00)"}) {
    FormatMoney(money, pattern);
  }
  if (auto typed = ParseTypedNumber(text)) {
    FormatMoney(*typed, "$#,##0.00;($#,##0.00)");
    (void)(*typed + money);
    (void)(*typed - money);
    typed->DivideBy(money);
  }
  return 0;
}
