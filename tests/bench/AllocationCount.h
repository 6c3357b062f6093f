#pragma once

// Every heap allocation the benchmark program made so far (counted by its operator new).
long long AllocationCount();
