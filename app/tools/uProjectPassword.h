#pragma once
// The project password and the contract digest, both kept in the project's WPCSysTb table
// (WpcFieldA 2: the password's MD5, 1: the scrambled digest).
//
// The digest is an MD5 of some contract, annex and progress data that anyone can compute again,
// scrambled with a key built into the program: it shows accidental edits, it is no protection
// against deliberate ones.
#include <QString>
#include <functional>

// The stored password hash; empty when the project has none or the database cannot be read.
QString GetWpcProPwd();
// Stores the password hash in the project transaction. False when it could not be stored (logged,
// rolled back).
bool SetWpcProPwd(const QString& value);
// The mode of the password dialog for a kind of request: kinds 1 and 2 give 2 when a password is
// stored and 1 when none; kind 3 (asking at opening) gives 3; other kinds 0.
int ProjectPasswordDialogMode(int kind);

// The password window, installed by the shell: shown modally in a mode, it gives its confirmation
// flag (1 confirmed, 0 not).
using TProjectPasswordDialog = std::function<int(int mode)>;
// Returns the window installed before; an empty one removes it.
TProjectPasswordDialog SetProjectPasswordDialog(TProjectPasswordDialog dialog);
// Shows the password window in the mode of the kind (ProjectPasswordDialogMode) and gives its
// confirmation flag. With no window installed the request is logged and answered 0, so that a
// protected project is never opened without its password.
int ShowProjectPassword(int kind);

// Computes and stores the digest with the given arrangement (1 A B C, 2 A C B, 3 B A C), or one
// chosen at random for 0. Database errors reach the caller. Returns 0.
int StoreContractDigest(int arrangement = 0);
// 1 when the data matches the stored digest, 254 when it does not, 255 when there is no readable
// digest.
int CheckContractDigest();

// The digest text (8-bit) as hexadecimal digits under the program's key, and back.
QString ScrambleDigestText(const QString& text);
// Throws std::invalid_argument for a text that is not hexadecimal.
QString UnscrambleDigestText(const QString& hex);
// "%.2D" of the program kind + MD5 of the joined parts + "%.2D" of the arrangement.
QString ComposeDigestText(int arrangement);
