/*
 * Defines the vigilo.contract logging category for the program's code to log under.
 */
#include "store/model/VigiloError.h"

namespace vigilo {

Q_LOGGING_CATEGORY(lcContract, "vigilo.contract")

} // namespace vigilo
