#pragma once
// The month's tax rules, shared by the employee-level tax command and the
// employer batch run: plain numbers in, a result out. No SQL, no widgets.

namespace tax {
} // namespace tax
