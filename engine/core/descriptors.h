// Voice and language descriptors and the session's catalogue of them.
#pragma once

struct SNVSessionCatalogue {
};
