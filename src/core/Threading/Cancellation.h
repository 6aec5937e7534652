// Cancellable tasks: the token that work polls and the task tied to it.
#pragma once

#include "Exceptions.h"
#include "Threading/CancelToken.h"
#include "Threading/TaskWithCancelToken.h"
