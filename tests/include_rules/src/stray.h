// Fixture of the include-rule check: a file in no layer's folder.
#include <string>
