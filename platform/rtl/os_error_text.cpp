/*
 * Turns an errno value into a message for the user in two steps. A table of known codes gives a
 * fixed Russian text; any other code falls through to a general text that carries the number, so
 * the caller gets a message either way. An empty view is the only signal between the two steps.
 */
#include "platform/rtl/files.h"

#include "platform/rtl/format.h"

#include <cerrno>
#include <string_view>

namespace {
// The reasons a user meets when a file cannot be read or written: missing names, rights, full or
// read-only disks, names the system refuses. The system's own texts are English.
std::string_view KnownOsErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return "Файл или папка не найдены"_cpv;
    case EACCES:
        return "Нет прав доступа"_cpv;
    case EPERM:
        return "Операция не разрешена"_cpv;
    case EROFS:
        return "Диск доступен только для чтения"_cpv;
    case ENOSPC:
        return "На диске нет места"_cpv;
    case EDQUOT:
        return "Превышена дисковая квота"_cpv;
    case EISDIR:
        return "Это папка, а не файл"_cpv;
    case ENOTDIR:
        return "Часть пути не является папкой"_cpv;
    case EEXIST:
        return "Файл уже существует"_cpv;
    case ENOTEMPTY:
        return "Папка не пуста"_cpv;
    case EFBIG:
        return "Файл слишком велик"_cpv;
    case ELOOP:
        return "В пути слишком много символических ссылок"_cpv;
    case ENAMETOOLONG:
        return "Имя файла слишком длинное"_cpv;
    case EMFILE:
    case ENFILE:
        return "Открыто слишком много файлов"_cpv;
    case EIO:
        return "Ошибка ввода-вывода"_cpv;
    case EBUSY:
    case ETXTBSY:
        return "Файл занят"_cpv;
    case EXDEV:
        return "Нельзя переместить файл на другой диск"_cpv;
    case ENOMEM:
        return "Недостаточно памяти"_cpv;
    case EINVAL:
        return "Недопустимый параметр"_cpv;
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so a separate case for it would not
    // compile.
    case EAGAIN:
        return "Ресурс временно недоступен"_cpv;
    case ENXIO:
    case ENODEV:
        return "Устройство не найдено"_cpv;
    default:
        // Empty means "not in the table" to OsErrorText, so no case above may return an empty
        // text.
        return {};
    }
}
} // namespace

AnsiString OsErrorText(int error)
{
    const std::string_view known = KnownOsErrorText(error);
    if (!known.empty())
        return AnsiString(known);
    // Code 0 has no case either, so it comes out as "Системная ошибка (код 0)".
    return Format("Системная ошибка (код %d)"_cpv, {error});
}
