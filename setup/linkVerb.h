// Management verbs on the engine link (copy, rename, delete and select of
// formats, profiles and EQ sets). A verb with names is composed here, in
// at most 63 characters, printed on standard output and sent with
// zkNet::send; the engine answers by rewriting its tables in the block and
// asking for a refresh, so nobody waits for a reply.
#pragma once

#include <string>

namespace linkVerb {

// The verb as it goes out: the template ("FORMATADD %s,%s") with the first
// and, where it has one, the second name, cut to 63 characters.
std::string compose(const char* tmpl, const std::string& first, const std::string& second = {});

// Composes, prints and sends a verb with names; the link's result.
int send(const char* tmpl, const std::string& first, const std::string& second = {});

// A verb without names ("PROFILENAMES"), sent as it is and not printed.
int sendPlain(const char* verb);

// A verb as the trace line shows it: the value of a set command that
// carries a password ("_PWOP x", "_PWSETUP x", "_AUTH x") is "***",
// whatever it holds (also when empty); other verbs stay as they are.
std::string traceForm(const std::string& verb);

// Sends a verb as it is and prints its trace form.
int sendTraced(const std::string& verb);

} // namespace linkVerb
